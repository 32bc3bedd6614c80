// The glow's quarter-size copy: what of the picture is brighter than one half, stretched back to
// 0..1 and times the tint ("_Color".rgb), plus the tint's weight ("_Color".a, a quarter of the
// tint's alpha).
Shader "Hidden/ImageEffects/BlurOverlayDownsample" {
	Properties {
		_Color ("Tint", Color) = (1, 1, 1, 0)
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
uniform lowp vec4 _Color;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  lowp vec3 bright = max (src.rgb - vec3 (0.5), vec3 (0.0)) * 2.0;
  gl_FragColor = vec4 (bright * _Color.rgb + vec3 (_Color.a), src.a);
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
uniform lowp vec4 _Color;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  lowp vec3 bright = max (src.rgb - vec3 (0.5), vec3 (0.0)) * 2.0;
  _glesFragColor = vec4 (bright * _Color.rgb + vec3 (_Color.a), src.a);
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
