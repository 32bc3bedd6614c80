// Depth creases: the frame darkened where its depth "_DepthTex" lies behind the blurred depth
// "_BlurredDepthTex" (beside nearer things) and lightened where it lies in front, scaled by
// "_Intensity".
Shader "Hidden/ImageEffects/DepthContrastComposite" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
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
uniform sampler2D _MainTex;
uniform sampler2D _DepthTex;
uniform sampler2D _BlurredDepthTex;
uniform highp float _Intensity;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0);
  highp float diff = texture2D (_DepthTex, xlv_TEXCOORD0).r - texture2D (_BlurredDepthTex, xlv_TEXCOORD0).r;
  gl_FragColor = vec4 (c.rgb * clamp (1.0 - diff * _Intensity * 8.0, 0.0, 2.0), c.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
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
uniform sampler2D _MainTex;
uniform sampler2D _DepthTex;
uniform sampler2D _BlurredDepthTex;
uniform highp float _Intensity;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0);
  highp float diff = texture (_DepthTex, xlv_TEXCOORD0).r - texture (_BlurredDepthTex, xlv_TEXCOORD0).r;
  _glesFragColor = vec4 (c.rgb * clamp (1.0 - diff * _Intensity * 8.0, 0.0, 2.0), c.a);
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
