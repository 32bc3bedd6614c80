// The camera depth-normals texture: the view-space normal in x and y (scaled into 0 to 1) and the
// linear depth over the far plane in z and w (high and low parts), for every object whose
// shader's "RenderType" is one below.
Shader "Hidden/Camera-DepthNormalTexture" {
	SubShader {
		Tags { "RenderType" = "Opaque" }
		Pass {
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
varying highp vec4 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0.xyz = normalize ((glstate_matrix_invtrans_modelview0 * vec4 (_glesNormal, 0.0)).xyz);
  xlv_TEXCOORD0.w = -((glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_TEXCOORD0;
void main ()
{
  highp vec2 n = xlv_TEXCOORD0.xy * 0.5 + 0.5;
  highp vec2 depth = fract (vec2 (1.0, 255.0) * clamp (xlv_TEXCOORD0.w, 0.0, 0.999));
  depth.x -= depth.y / 255.0;
  gl_FragData[0] = vec4 (n, depth);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
out highp vec4 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0.xyz = normalize ((glstate_matrix_invtrans_modelview0 * vec4 (_glesNormal, 0.0)).xyz);
  xlv_TEXCOORD0.w = -((glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 n = xlv_TEXCOORD0.xy * 0.5 + 0.5;
  highp vec2 depth = fract (vec2 (1.0, 255.0) * clamp (xlv_TEXCOORD0.w, 0.0, 0.999));
  depth.x -= depth.y / 255.0;
  _glesFragColor = vec4 (n, depth);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
	}
	Fallback Off
}
