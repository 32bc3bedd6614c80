// The light pre-pass's depth-normals texture: the base pass's normals turned into the camera's
// axes, x and y scaled into 0 to 1, beside the camera depth over the far plane in z and w (high
// and low parts), as the camera's depth-normals texture holds them.
Shader "Hidden/Internal-CombineDepthNormals" {
	SubShader {
		Pass {
			ZWrite Off Cull Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords {  }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
varying highp vec2 xlv_TEXCOORD0;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _WorldToCamera;
void main ()
{
  highp float depth = texture2D (_CameraDepthTexture, xlv_TEXCOORD0).x;
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldNormal = texture2D (_CameraNormalsTexture, xlv_TEXCOORD0).xyz * 2.0 - 1.0;
  highp vec3 viewNormal = normalize ((_WorldToCamera * vec4 (worldNormal, 0.0)).xyz);
  highp vec2 encoded = fract (vec2 (1.0, 255.0) * clamp (linearDepth, 0.0, 0.999));
  encoded.x -= encoded.y / 255.0;
  gl_FragData[0] = vec4 (viewNormal.xy * 0.5 + 0.5, encoded);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords {  }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
in highp vec2 xlv_TEXCOORD0;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _WorldToCamera;
out mediump vec4 _glesFragColor;
void main ()
{
  highp float depth = texture (_CameraDepthTexture, xlv_TEXCOORD0).x;
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldNormal = texture (_CameraNormalsTexture, xlv_TEXCOORD0).xyz * 2.0 - 1.0;
  highp vec3 viewNormal = normalize ((_WorldToCamera * vec4 (worldNormal, 0.0)).xyz);
  highp vec2 encoded = fract (vec2 (1.0, 255.0) * clamp (linearDepth, 0.0, 0.999));
  encoded.x -= encoded.y / 255.0;
  _glesFragColor = vec4 (viewNormal.xy * 0.5 + 0.5, encoded);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords {  } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords {  } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D "!!GLES3" }
			}
		}
	}
	Fallback Off
}
